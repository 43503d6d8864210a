// Project keys and the commands on single presets of the presets dock.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <utility>

#include "common/child_run.h"
#include "gui/exposure_label.h"
#include "presets_support.h"

using namespace kfpresettest;

namespace {

// Hashes the path and the content of each file directly in the folder; subfolders are not entered.
// A file added, removed, renamed or rewritten changes the result, so equal digests before and
// after a command show that it left the folder alone.
QByteArray digestOfFolder(const QString& folder) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    QDirIterator it(folder, QDir::Files);
    QStringList files;
    while (it.hasNext()) files << it.next();
    // QDirIterator promises no order, and the hash depends on the order of its input, so the paths
    // are sorted first.
    files.sort();
    for (const QString& f : files) {
        QFile file(f);
        file.open(QIODevice::ReadOnly);
        h.addData(f.toUtf8());
        h.addData(file.readAll());
    }
    return h.result();
}

// Reads the stamp from the file on disk and not from a tile; a missing file or key gives 0.
int stampOf(const QString& path) { return QSettings(path, QSettings::IniFormat).value(QStringLiteral("TimeStamp")).toInt(); }

}  // namespace

// Saves a dock with one modified user preset into a project folder, then loads it into a second
// dock. Filter, marked tile, changed value and scroll position must all survive the trip through
// the files.
TEST_F(PresetsTest, ProjectRoundTripKeepsForeignFiles) {
    StandardPresets();
    MakeDock();
    ShowDock();
    QTemporaryDir project;
    const QString data = project.path() + QStringLiteral("/data");
    QDir().mkpath(data);
    // Two files that are no presets and one preset copy with a number that no tile here has. The
    // save must leave the first two alone and clear away the third, as a leftover of an earlier
    // save.
    for (const char* n : {"timeline.ini", "notes.txt", "keenframepp_vu_999999.ini"}) {
        QFile f(data + QLatin1Char('/') + QLatin1String(n));
        f.open(QIODevice::WriteOnly);
        f.write("x=1\n");
    }
    // Modified: the selected user preset gets another operator strength.
    dock->FilterButton(1)->click();
    HDRPresetGroupBox* modified = Tile(4);
    // The filter click has applied and selected the first user tile, tile 3. The selection is
    // moved to tile 4 by hand, so that the project stores a tile the filter would not choose by
    // itself.
    modified->GetLabel()->SetSelected(false);
    Tile(3)->SetSelected(false);
    modified->SetSelected(true);
    modified->GetPostProcessing()->m_vOperators[0].Parameters[0].pfValues[0] = 0.9f;
    dock->EnableTileButtons(modified);
    // The end of the scroll range is stored and not the start, which a fresh dock would show
    // anyway.
    dock->TilesArea()->verticalScrollBar()->setValue(dock->TilesArea()->verticalScrollBar()->maximum());
    const int scroll = dock->TilesArea()->verticalScrollBar()->value();
    {
        // The block ends the QSettings object, and its destructor writes the pending keys to
        // p.ini. The second dock reads that file through an object of its own.
        QSettings settings(project.path() + QStringLiteral("/p.ini"), QSettings::IniFormat);
        dock->Save(&settings, data);
    }
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/timeline.ini")));
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/notes.txt")));
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("/keenframepp_vu_999999.ini")));
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/keenframepp_vu_000001.ini")));

    // A fresh dock loads the state back.
    delete dock;
    dock = nullptr;
    MakeDock();
    ShowDock();
    // A fresh dock starts with the filter for all presets. Checked before loading, this proves
    // that the switch to the user filter below comes from the project.
    EXPECT_TRUE(dock->FilterButton(0)->isChecked());
    {
        QSettings settings(project.path() + QStringLiteral("/p.ini"), QSettings::IniFormat);
        dock->Load(&settings, data);
    }
    EXPECT_TRUE(dock->FilterButton(1)->isChecked());
    EXPECT_FALSE(dock->FilterButton(0)->isChecked());
    // Loading marks the stored tile with m_bCalculated. Selection and scroll position are compared
    // only after RecalculatePresets, which applies the marked tile.
    EXPECT_TRUE(Tile(4)->m_bCalculated);
    EXPECT_TRUE(Tile(4)->IsModified());
    EXPECT_FALSE(Tile(3)->IsModified());
    // The changed value comes from the copy in the project's data folder, while the preset's path
    // still names the file in the user folder.
    EXPECT_FLOAT_EQ(Tile(4)->GetPostProcessing()->m_vOperators[0].Parameters[0].pfValues[0], 0.9f);
    // The preset's own file is untouched and still its path.
    EXPECT_EQ(Tile(4)->GetPostProcessing()->GetFilePath(), UserFile(QStringLiteral("keenframepp_vu_000001.ini")));
    dock->RecalculatePresets(1);
    EXPECT_TRUE(Tile(4)->IsSelected());
    EXPECT_EQ(dock->TilesArea()->verticalScrollBar()->value(), scroll);
}

// The project asks for the user filter, but the only preset is a system one. Loading must fall
// back to the filter for all presets and not leave an empty category checked.
TEST_F(PresetsTest, LoadWithUserFilterButNoUserPresetsChecksAll) {
    WritePreset(SystemFile(QStringLiteral("keenframepp_v2_a.ini")), QStringLiteral("natural"), QStringLiteral("A"), 1);
    MakeDock();
    QTemporaryDir project;
    QSettings settings(project.path() + QStringLiteral("/p.ini"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Filter/Button1"), true);
    // With -1 as the stored index no tile is marked, which the m_bCalculated check at the end
    // confirms.
    settings.setValue(QStringLiteral("PresetsDock/Selected"), -1);
    dock->Load(&settings, project.path());
    EXPECT_TRUE(dock->FilterButton(0)->isChecked());
    EXPECT_FALSE(dock->FilterButton(1)->isChecked());
    EXPECT_FALSE(Tile(0)->m_bCalculated);
}

TEST_F(PresetsTest, CopyWritesAUserPresetWithAFreshStamp) {
    WritePreset(SystemFile(QStringLiteral("keenframepp_v2_a.ini")), QStringLiteral("landscape"),
                QStringLiteral("Landschaft Weite"), 1234);
    MakeDock();
    ShowDock();
    // Starts from the landscape filter, so that the switch to the user filter after the copy can
    // be seen. This click applies tile 0 itself, which is why the recorded calls are cleared next.
    dock->FilterButton(4)->click();
    main->calls.clear();
    // The answer is set before the click, because copyClicked asks for the name and finishes the
    // copy before it returns.
    dialogs.AnswerText(QStringLiteral("Meine Kopie"));
    Tile(0)->copyClicked();
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].value, QStringLiteral("Landschaft Weite (Kopie)"));
    const QString copy = UserFile(QStringLiteral("keenframepp_vu_000000.ini"));
    ASSERT_TRUE(QFile::exists(copy));
    QSettings s(copy, QSettings::IniFormat);
    EXPECT_EQ(s.value(QStringLiteral("Category")).toString(), QStringLiteral("user"));
    EXPECT_EQ(s.value(QStringLiteral("DisplayName")).toString(), QStringLiteral("Meine Kopie"));
    // Only the difference from the source's stamp is checked; the new stamp has no fixed value a
    // test could name.
    EXPECT_NE(s.value(QStringLiteral("TimeStamp")).toInt(), 1234);
    EXPECT_EQ(Tile(0)->GetPostProcessing()->m_iTimeStamp, 1234);  // the source keeps its stamp
    EXPECT_EQ(stampOf(SystemFile(QStringLiteral("keenframepp_v2_a.ini"))), 1234);
    EXPECT_EQ(host.count(QStringLiteral("m_iPresetCreated")), 1);
    // The filter switched to the user presets without applying another one
    // first; the copy is applied and selected.
    ASSERT_EQ(dock->PresetCount(), 2);
    EXPECT_TRUE(dock->FilterButton(1)->isChecked());
    // Exactly one call: switching a filter normally applies the first tile of the category, and
    // here that must not happen in addition to applying the copy.
    ASSERT_EQ(main->calls.size(), 1u);
    EXPECT_EQ(main->calls[0].tile, Tile(1));
    EXPECT_TRUE(Tile(1)->IsSelected());
    // A second copy of the same source gets another stamp.
    dialogs.AnswerText(QStringLiteral("Noch eine"));
    Tile(0)->copyClicked();
    const QString second = UserFile(QStringLiteral("keenframepp_vu_000001.ini"));
    ASSERT_TRUE(QFile::exists(second));
    // Both copies are made from one source in quick succession, and still their stamps must
    // differ.
    EXPECT_NE(stampOf(second), stampOf(copy));
    // A cancelled prompt copies and counts nothing.
    dialogs.AnswerCancelPrompt();
    Tile(0)->copyClicked();
    // Three tiles are the source and its two copies; the cancelled third attempt adds neither a
    // tile nor a count.
    EXPECT_EQ(dock->PresetCount(), 3);
    EXPECT_EQ(host.count(QStringLiteral("m_iPresetCreated")), 2);
}

// The number is found by looking at the user folder at each call: the files below are written
// after the dock was built and still count.
TEST_F(PresetsTest, NewPresetPathSkipsUsedNumbers) {
    WritePreset(SystemFile(QStringLiteral("keenframepp_v2_a.ini")), QStringLiteral("natural"), QStringLiteral("A"), 1);
    MakeDock();
    EXPECT_EQ(dock->createNewPresetFilePath(), UserFile(QStringLiteral("keenframepp_vu_000000.ini")));
    WritePreset(UserFile(QStringLiteral("keenframepp_vu_abc.ini")), QStringLiteral("user"), QStringLiteral("x"), 5);
    WritePreset(UserFile(QStringLiteral("keenframepp_vu_000001.ini")), QStringLiteral("user"), QStringLiteral("y"), 6);
    // The highest number in use is 1, so the next is 2. Number 0 is free but not filled, and the
    // name without a number does not disturb the search.
    EXPECT_EQ(dock->createNewPresetFilePath(), UserFile(QStringLiteral("keenframepp_vu_000002.ini")));
    WritePreset(UserFile(QStringLiteral("keenframepp_vu_41.ini")), QStringLiteral("user"), QStringLiteral("z"), 7);
    // A number without leading zeros counts too: 41 gives 42, padded to six digits.
    EXPECT_EQ(dock->createNewPresetFilePath(), UserFile(QStringLiteral("keenframepp_vu_000042.ini")));
}

TEST_F(PresetsTest, DeletingTheLastUserPresetSwitchesToAll) {
    WritePreset(SystemFile(QStringLiteral("keenframepp_v2_a.ini")), QStringLiteral("natural"), QStringLiteral("A"), 1);
    WritePreset(UserFile(QStringLiteral("keenframepp_vu_000000.ini")), QStringLiteral("user"), QStringLiteral("U"), 2);
    MakeDock();
    ShowDock();
    dock->FilterButton(1)->click();
    ASSERT_TRUE(Tile(1)->IsSelected());
    // With safety on, deleting asks first. The first round answers no and must leave both presets
    // in place; the second answers yes.
    host.safety = true;
    dialogs.AnswerNo();
    Tile(1)->deleteClicked();
    EXPECT_EQ(dock->PresetCount(), 2);
    EXPECT_EQ(dialogs.Requests().last().title, QStringLiteral("Voreinstellung löschen"));
    EXPECT_EQ(dialogs.Requests().last().text, QStringLiteral("Soll die Voreinstellung \"U\" wirklich gelöscht werden?"));
    kftest::Screenshot(dock, QStringLiteral("presets_dock_user"));
    {
        // The question as the user sees it.
        HDRMessageBox box(Tile(1), QMessageBox::Question, dialogs.Requests().last().title,
                          dialogs.Requests().last().text, dialogs.Requests().last().yesText,
                          dialogs.Requests().last().noText);
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:80px; min-height: 25px}"));
        // Shown with show() and not exec(), which would wait for a user and block the test.
        box.show();
        kftest::Screenshot(&box, QStringLiteral("presets_delete_question"));
    }

    dialogs.AnswerYes();
    Tile(1)->deleteClicked();
    // Delivers pending deleteLater() calls at once, since the test does not return to an event
    // loop that would do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dock->PresetCount(), 1);
    EXPECT_FALSE(QFile::exists(UserFile(QStringLiteral("keenframepp_vu_000000.ini"))));
    EXPECT_TRUE(dock->FilterButton(0)->isChecked());
    // The user category is empty now, so its button is disabled and the filter for all presets
    // takes over, with the remaining tile selected. The refused deletion is not in the count of 1
    // below.
    EXPECT_FALSE(dock->FilterButton(1)->isEnabled());
    EXPECT_TRUE(Tile(0)->IsSelected());
    EXPECT_EQ(host.count(QStringLiteral("m_iPresetDeleted")), 1);
}

TEST_F(PresetsTest, MovesStayAmongTheUserPresetsOfTheCategory) {
    StandardPresets();
    MakeDock();
    ShowDock();
    // Taken before any move; comparing it again later shows that no command wrote to the program's
    // own presets.
    const QByteArray system = digestOfFolder(program.path() + QStringLiteral("/settings"));
    // Pointers are kept because Tile(i) goes by position: after a move the same index can return
    // another tile.
    HDRPresetGroupBox* first = Tile(3);
    HDRPresetGroupBox* second = Tile(4);
    first->moveUpClicked();
    EXPECT_EQ(Tile(3), first);
    EXPECT_EQ(digestOfFolder(program.path() + QStringLiteral("/settings")), system);
    // The tile above is a system preset, so the first user preset has nowhere to go, yet the
    // command is counted.
    EXPECT_EQ(host.count(QStringLiteral("m_iPresetResorted")), 1);
    // System presets never move.
    Tile(2)->moveDownClicked();
    EXPECT_EQ(digestOfFolder(program.path() + QStringLiteral("/settings")), system);
    // The second user preset moves up: the two user files swap contents.
    second->moveUpClicked();
    EXPECT_EQ(Tile(3), second);
    EXPECT_EQ(Tile(4), first);
    QSettings f0(UserFile(QStringLiteral("keenframepp_vu_000000.ini")), QSettings::IniFormat);
    // File names stay with the position and contents travel with the preset. The preset that moved
    // up from 000001 is now stored in 000000, and its path in memory must follow, or a later save
    // would overwrite the other preset.
    EXPECT_EQ(f0.value(QStringLiteral("DisplayName")).toString(), QStringLiteral("Mein zweites"));
    EXPECT_EQ(second->GetPostProcessing()->GetFilePath(), UserFile(QStringLiteral("keenframepp_vu_000000.ini")));
    EXPECT_EQ(digestOfFolder(program.path() + QStringLiteral("/settings")), system);
}

TEST_F(PresetsTest, RenameSaveAndResetClearTheModifiedMark) {
    StandardPresets();
    MakeDock();
    ShowDock();
    HDRPresetGroupBox* t = Tile(3);
    t->SetModified(true);
    dialogs.AnswerText(QStringLiteral("Neu"));
    t->renameClicked();
    EXPECT_FALSE(t->IsModified());
    // The category's translation (none loaded here) and the new name.
    EXPECT_EQ(t->title(), QStringLiteral("user Neu"));
    // Read back from disk: renaming saves the preset at once, which is why the modified mark set
    // by hand above is gone.
    EXPECT_EQ(QSettings(UserFile(QStringLiteral("keenframepp_vu_000000.ini")), QSettings::IniFormat)
                  .value(QStringLiteral("DisplayName"))
                  .toString(),
              QStringLiteral("Neu"));
    // Reset asks while safety questions are on; "Nein" keeps the change.
    t->GetPostProcessing()->m_vOperators[0].Parameters[0].pfValues[0] = 0.1f;
    // The value was written straight into the preset's data, so the mark is set by hand to match.
    t->SetModified(true);
    host.safety = true;
    dialogs.AnswerNo();
    t->reloadButtonClicked();
    EXPECT_TRUE(t->IsModified());
    dialogs.AnswerYes();
    main->calls.clear();
    t->reloadButtonClicked();
    EXPECT_FALSE(t->IsModified());
    // The value in the file, 0.6, replaces the 0.1 set above. The reset preset is then applied
    // once and selected.
    EXPECT_FLOAT_EQ(t->GetPostProcessing()->m_vOperators[0].Parameters[0].pfValues[0], 0.6f);
    ASSERT_EQ(main->calls.size(), 1u);
    EXPECT_TRUE(t->IsSelected());
}

// A user preset the user keeps elsewhere and links into the settings folder
// (as dotfile managers do) is read through the link and written through it
// by every command that saves it in place: rename, save, a move among the
// user presets. The file the link leads to gets the new content, in its own
// folder and without a temporary file left there; the link stays.
TEST_F(PresetsTest, ALinkedUserPresetIsSavedThroughItsLink) {
    StandardPresets();
    QTemporaryDir dotfiles;
    const QString kept = dotfiles.filePath(QStringLiteral("erstes.ini"));
    const QString link = UserFile(QStringLiteral("keenframepp_vu_000000.ini"));
    // The real file moves out of the settings folder and a link takes its old name. This comes
    // before MakeDock, so the dock reads the preset through the link from the start.
    ASSERT_TRUE(QFile::rename(link, kept));
    ASSERT_TRUE(QFile::link(kept, link));
    MakeDock();
    ShowDock();
    HDRPresetGroupBox* linked = Tile(3);
    ASSERT_EQ(linked->GetPostProcessing()->GetDisplayName(), QStringLiteral("Mein erstes"));
    const auto displayName = [](const QString& path) {
        return QSettings(path, QSettings::IniFormat).value(QStringLiteral("DisplayName")).toString().toStdString();
    };
    // Run after each command. The link must still be a link to the same file, and the target's
    // folder must hold that file alone. Hidden entries are listed too, so that a leftover
    // temporary file cannot go unnoticed in either folder.
    const auto expectTheLinkKept = [&](const char* after) {
        SCOPED_TRACE(after);
        const QFileInfo info(link);
        EXPECT_TRUE(info.isSymLink());
        EXPECT_EQ(info.symLinkTarget(), kept);
        EXPECT_EQ(QDir(dotfiles.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("erstes.ini")});
        for (const QString& name : QDir(UserFile(QString())).entryList(QDir::Files | QDir::Hidden))
            EXPECT_FALSE(kf::platform::isTemporaryFileName(name)) << name.toStdString();
    };

    dialogs.AnswerText(QStringLiteral("Umbenannt"));
    linked->renameClicked();
    EXPECT_EQ(displayName(kept), "Umbenannt");
    expectTheLinkKept("rename");

    linked->GetPostProcessing()->m_vOperators[0].Parameters[0].pfValues[0] = 0.25f;
    linked->saveClicked();
    {
        CPostProcessing reread;
        // Loaded from the target's own path and not through the link, so the value is proved to
        // have reached the real file.
        reread.SetFilePath(kept);
        reread.LoadPreset();
        ASSERT_FALSE(reread.m_vOperators.isEmpty());
        EXPECT_FLOAT_EQ(reread.m_vOperators[0].Parameters[0].pfValues[0], 0.25f);
    }
    expectTheLinkKept("save");

    // The second user preset moves up: the two files swap contents, the
    // linked one through its link.
    Tile(4)->moveUpClicked();
    // Before the move the linked file held "Umbenannt" and 000001 held "Mein zweites". After it
    // the names are exchanged, and the link still leads to the same file.
    EXPECT_EQ(displayName(kept), "Mein zweites");
    EXPECT_EQ(displayName(UserFile(QStringLiteral("keenframepp_vu_000001.ini"))), "Umbenannt");
    expectTheLinkKept("move");
}

// Only a user preset right in the per-user folder follows a link; a preset
// file anywhere else (the program's, an add-on's, a folder below, an export)
// refuses one.
TEST_F(PresetsTest, OnlyAUserPresetInTheUserFolderFollowsALink) {
    QTemporaryDir elsewhere;
    // The rows vary folder, file name and suffix. The decision rests on the path: the test creates
    // none of these files.
    const std::pair<QString, kf::platform::LinkAtTarget> cases[] = {
        {UserFile(QStringLiteral("keenframepp_vu_000007.ini")), kf::platform::LinkAtTarget::Follow},
        {UserFile(QStringLiteral("Addons/settings/keenframepp_va_1.ini")), kf::platform::LinkAtTarget::Refuse},
        {UserFile(QStringLiteral("Addons/keenframepp_vu_000001.ini")), kf::platform::LinkAtTarget::Refuse},
        {SystemFile(QStringLiteral("keenframepp_v2_a_natural.ini")), kf::platform::LinkAtTarget::Refuse},
        {elsewhere.filePath(QStringLiteral("keenframepp_vu_000001.ini")), kf::platform::LinkAtTarget::Refuse},
        {UserFile(QStringLiteral("keenframepp_vu_000001.txt")), kf::platform::LinkAtTarget::Refuse},
        {UserFile(QStringLiteral("temp.ini")), kf::platform::LinkAtTarget::Refuse},
    };
    for (const auto& [path, links] : cases)
        EXPECT_EQ(int(kfpresets::PresetFileLinks(path)), int(links)) << path.toStdString();
}

// ---- missing system presets ----

TEST(PresetsStartTest, DISABLED_MissingSystemPresetsEndTheProgram) {
    QTemporaryDir empty;
    // The dock finds its system presets relative to the current directory, so an empty one leaves
    // it with none. This changes the whole process, one reason to run the test only as a child.
    QDir::setCurrent(empty.path());
    kftest::FakeFrameHost frame;
    GUI::CAnsweringDialogService dialogs;
    // Answers message boxes in place of a user, so that one shown on the way out cannot hold up
    // the child.
    GUI::SetDialogService(&dialogs);
    HDRPresetsDockWidget dock(QStringLiteral("Voreinstellungen"));
    // Reached only if the constructor returned; the program is expected to end inside it.
    ADD_FAILURE() << "the dock was built without presets";
}

TEST(PresetsStartTest, MissingSystemPresetsExitWithMinusOne) {
    const QString child = QStringLiteral("PresetsStartTest.DISABLED_MissingSystemPresetsEndTheProgram");
    // The disabled test runs in a process of its own, because the exit it provokes would end this
    // test program too. The limit of 60000 ms turns a hang into a failure.
    const kftest::SChildResult r = kftest::RunChildTest(child, {}, 60000);
    ASSERT_TRUE(kftest::RanOnly(r, child));
    EXPECT_FALSE(r.timedOut);
    // The program ended inside the test, before gtest could count it.
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_TRUE(r.passed.isEmpty());
}
