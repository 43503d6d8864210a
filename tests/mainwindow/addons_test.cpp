// Add-on packages in the main window: import with its file list and its
// boxes, start-up loading and cleaning, information box and removal, and the
// refusal of names that would lead outside the add-on folder. The package
// checks themselves are tested with the files library (tests/files).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QTranslator>
#include <memory>

#include "common/test_home.h"
#include "gui_support.h"
#include "files/addons/addon_info.h"
#include "mainwindow/mainwindow.h"
#include "presets/presets_dock.h"


namespace {

// Runs a real main window through the life of an add-on package and checks the files on disk, the
// recorded dialogs, the window's add-on fields and its start-up log. Package builds a source
// folder in a temporary directory, ImportAddon installs it into the Addons folder under the home
// directory, and restart() builds a new window whose construction loads and cleans what lies
// there. The fixture holds no window until restart() is called, so every test begins with it. The
// Addons folder is shared state on disk, so it is deleted both before and after each test.
QString userFolder() { return QDir::homePath() + QStringLiteral("/Keenframe standard/"); }
QString addonsFolder() { return userFolder() + QStringLiteral("Addons/"); }

// A failed ASSERT returns from this helper only: the test is marked as failed but its next lines
// still run. Callers write into subfolders they have not created, so WriteBytes has to make them.
void writeFile(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(kftest::WriteBytes(path, bytes)) << path.toStdString();
}

QByteArray readFile(const QString& path) { return kftest::ReadBytes(path); }

// Takes the first matching preset in name order, or an empty string if there is none. The path
// hangs on the current directory, so the tests must be started where settings/ and translations/
// lie.
QString systemPreset() {
    const QStringList files = QDir(QDir::currentPath() + QStringLiteral("/settings/"))
                                  .entryList({QStringLiteral("keenframepp_v2_*.ini")}, QDir::Files, QDir::Name);
    return files.isEmpty() ? QString() : QDir::currentPath() + QStringLiteral("/settings/") + files.first();
}

// A package folder: descriptor, operator definition file, two presets and a
// texture file, with the descriptor's keys adjustable.
struct Package {
    // Deletes the source folder when the Package goes out of scope, so the object must outlive the
    // ImportAddon call that reads from it.
    QTemporaryDir dir;
    QString descriptor;
    // Entries in changes replace or add descriptor keys. A null QString leaves the key out of the
    // file, while an empty but non-null one would still write "key=".
    explicit Package(const QMap<QString, QString>& changes = {}, const QString& file = QStringLiteral("testpack.praddon")) {
        // These defaults make a package that is accepted, so a test that changes one key shows the
        // effect of that key alone. QMap sorts by key, so the descriptor's lines come out
        // alphabetically and not in this order.
        QMap<QString, QString> keys = {{"name", "Test Pack"},
                                       {"family", "11"},
                                       {"hash", QString::number(kf::files::addons::kAddonIdentifier)},
                                       {"majorversion", "1"},
                                       {"minorversion", "19"},
                                       {"buildversion", "2658"},
                                       {"ppxml", "testpack_ops.xml"},
                                       {"xml", "xml"},
                                       {"settings", "settings"},
                                       {"textures", "textures"},
                                       {"presets", "TestPack_"},
                                       {"textures_nat", "true"}};
        for (auto it = changes.begin(); it != changes.end(); ++it) keys[it.key()] = it.value();
        QByteArray ini = "[Addon]\n";
        for (auto it = keys.begin(); it != keys.end(); ++it)
            if (!it.value().isNull()) ini += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
        descriptor = dir.path() + QLatin1Char('/') + file;
        writeFile(descriptor, ini);
        // 13 bytes with the line break, the size the re-import test expects.
        writeFile(dir.path() + QStringLiteral("/xml/testpack_ops.xml"), "<operators/>\n");
        // Both presets are copies of one the program ships, so the presets dock can load and count
        // them.
        const QByteArray preset = readFile(systemPreset());
        writeFile(dir.path() + QStringLiteral("/settings/TestPack_a.ini"), preset);
        writeFile(dir.path() + QStringLiteral("/settings/TestPack_b.ini"), preset);
        // 512 * 512 * 6 is 1572864 bytes, the recorded size that the start-up log quotes when the
        // texture has been changed.
        writeFile(dir.path() + QStringLiteral("/textures/nat_fog01.dat"), QByteArray(512 * 512 * 6, '\x40'));
    }
};

class AddonTest : public ::testing::Test {
protected:
    // The dialog service is replaced before any window exists, so every box is recorded from the
    // first start on. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        // The German program with its placeholder keys (product name) filled.
        ASSERT_TRUE(translator.load(QDir::currentPath() + QStringLiteral("/translations/halvane_de_DE.qm")));
        QCoreApplication::installTranslator(&translator);
        QDir(addonsFolder()).removeRecursively();
        GUI::SetDialogService(&dialogs);
    }
    // The window goes before the dialog service is reset, so a box raised while it closes still
    // reaches the fixture's recorder. The service must be reset here because it points to a member
    // of this fixture.
    void TearDown() override {
        QCoreApplication::removeTranslator(&translator);
        window.reset();
        GUI::SetDialogService(nullptr);
        QDir(addonsFolder()).removeRecursively();
    }
    // A new main window, as at a program start; returns its start-up log.
    QString restart() {
        // The old window is destroyed before the capture begins: two windows never exist together,
        // and the returned log holds the new window's output alone.
        window.reset();
        kftest::StdoutCapture capture;
        window = std::make_unique<HDRMainWindow>(QString(), QStringLiteral("Linux"));
        return capture.Text();
    }
    kftest::ShootingDialogs dialogs;
    QTranslator translator;
    std::unique_ptr<HDRMainWindow> window;
};

}  // namespace

// ---- import, start-up, information, removal ----

TEST_F(AddonTest, ImportWritesTheFileListAndTheNextStartActivatesThePresets) {
    restart();
    auto* dock = qobject_cast<HDRPresetsDockWidget*>(window->m_pPresetsDockWidget);
    ASSERT_NE(dock, nullptr);
    // Counted with no add-on installed, as the baseline for the two presets the package brings.
    const int presetsBefore = dock->PresetCount();
    Package pack;
    window->ImportAddon(pack.descriptor);
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].title, HDRMainWindow::tr("Addon importiert"));
    // The import is noted by descriptor file name in this list, while the numbered add-on slots
    // are filled by the next start.
    EXPECT_EQ(window->m_lstAddonsActivated, QStringList{QStringLiteral("testpack.praddon")});
    EXPECT_FALSE(window->IsAddonActive(0));  // nothing changes before a restart

    const QString A = addonsFolder();
    // The order matters: the position of a file is its number in the list. 0 is the descriptor, 1
    // the operator file, 2 and 3 the presets by name, and 4 the texture.
    const QStringList names = {A + "testpack.praddon", A + "xml/testpack_ops.xml", A + "settings/TestPack_a.ini",
                               A + "settings/TestPack_b.ini", A + "textures/nat_fog01.dat"};
    // The file list sits beside the descriptor under the same base name with the ending .ini.
    QSettings list(A + QStringLiteral("testpack.ini"), QSettings::IniFormat);
    QStringList keys = list.allKeys();
    keys.sort();
    // One Amount and four keys for each of five files make 21 keys. The whole set is compared, so
    // a surplus key fails as well as a missing one.
    QStringList expectedKeys = {"Amount"};
    for (int n = 0; n < 5; ++n)
        for (const char* k : {"name", "size", "checksize", "remove"}) expectedKeys << QString::fromLatin1(k) + QString::number(n);
    expectedKeys.sort();
    EXPECT_EQ(keys, expectedKeys);
    EXPECT_EQ(list.value("Amount").toInt(), 5);
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(list.value(QStringLiteral("name%1").arg(n)).toString(), names[n]);
        EXPECT_EQ(list.value(QStringLiteral("size%1").arg(n)).toLongLong(), QFileInfo(names[n]).size());
        // The descriptor and the operator file are marked for deletion at once on removal; presets
        // and textures wait for the cleaning at the next start.
        EXPECT_EQ(list.value(QStringLiteral("remove%1").arg(n)).toBool(), n < 2) << n;
        // Presets, numbers 2 and 3, are entered without a size check; the other three files are
        // entered with one.
        EXPECT_EQ(list.value(QStringLiteral("checksize%1").arg(n)).toBool(), n != 2 && n != 3) << n;
    }
    EXPECT_EQ(QFileInfo(names[4]).size(), 512 * 512 * 6);

    const QString log = restart();
    EXPECT_TRUE(window->IsAddonActive(0));
    EXPECT_EQ(window->m_aAddons[0].state, 0);
    EXPECT_EQ(window->GetAddonPresets(0), QStringLiteral("TestPack_"));
    EXPECT_EQ(window->GetAddonPPXml(0), QStringLiteral("testpack_ops.xml"));
    // Slot 1 is unused, and -1 and 128 lie just outside the valid slots 0 to 127. All three must
    // answer no without reading past the array.
    EXPECT_FALSE(window->IsAddonActive(1));
    EXPECT_FALSE(window->IsAddonActive(-1));
    EXPECT_FALSE(window->IsAddonActive(128));
    EXPECT_TRUE(window->GetAddonPresets(128).isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("Loading Addons...\n Addon 'Test Pack' accepted\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("Removing unused Addon files...\nRemoving unused Addon directories...\n")));
    // The earlier pointer belonged to the window that restart() destroyed, so the dock has to be
    // fetched again.
    dock = qobject_cast<HDRPresetsDockWidget*>(window->m_pPresetsDockWidget);
    EXPECT_EQ(dock->PresetCount(), presetsBefore + 2);
    EXPECT_TRUE(log.contains(QStringLiteral(" ms - Addon getPresetsFromFolder")));
}

TEST_F(AddonTest, StartUpRefusesChangedFilesAndNewerVersions) {
    restart();
    Package pack;
    window->ImportAddon(pack.descriptor);
    // One build above the accepted 2658. The zz_ prefix sorts it after testpack.praddon, which
    // gives it slot 1.
    Package newer({{"buildversion", "2659"}, {"name", "Newer"}}, QStringLiteral("zz_newer.praddon"));
    // Placed by hand with a file list, as an import would not take it.
    QFile::copy(newer.descriptor, addonsFolder() + QStringLiteral("zz_newer.praddon"));
    writeFile(addonsFolder() + QStringLiteral("zz_newer.ini"), "[General]\nAmount=1\nname0=x\nsize0=0\ncheckSize0=false\n");
    // The import recorded 1572864 bytes for this file, so 100 bytes make the start-up check fail.
    writeFile(addonsFolder() + QStringLiteral("textures/nat_fog01.dat"), QByteArray(100, '\x01'));

    const QString log = restart();
    EXPECT_FALSE(window->IsAddonActive(0));
    // State 2 means that installed files were changed, state 1 below that the package does not fit
    // this program, and 0 that it was accepted.
    EXPECT_EQ(window->m_aAddons[0].state, 2);
    // The log gives the recorded size first and then the size found.
    EXPECT_TRUE(log.contains(QStringLiteral(" Addon File ") + addonsFolder() +
                             QStringLiteral("textures/nat_fog01.dat -> wrong size: 1572864/100\n")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(" Addon 'Test Pack' rejected")));
    EXPECT_EQ(window->m_aAddons[1].state, 1);
    EXPECT_FALSE(window->IsAddonActive(1));

    const QString info = window->AddonInformationText();
    EXPECT_TRUE(info.contains(QStringLiteral("veränderte Dateien wurden festgestellt.")) ||
                info.contains(HDRMainWindow::tr("veränderte Dateien wurden festgestellt.")));
    EXPECT_TRUE(info.contains(QStringLiteral("V1.19.02658")));
    // Two add-ons are refused at this point, and the colour has to appear exactly twice.
    EXPECT_EQ(info.count(QStringLiteral("#bf5f5f")), 2);

    // The import of the newer package names both versions.
    dialogs.Clear();
    dialogs.shots = {QStringLiteral("addon_needs_newer_version")};
    window->ImportAddon(newer.descriptor);
    ASSERT_EQ(dialogs.Requests().size(), 1);
    // The version the package needs comes first, with its build unpadded; the text ends with the
    // program's own version, its build padded to five digits.
    EXPECT_TRUE(dialogs.Requests()[0].text.contains(QStringLiteral(" V1.19.2659\r\n\r\n")));
    EXPECT_TRUE(dialogs.Requests()[0].text.endsWith(QStringLiteral(" V1.19.02658")));

    dialogs.shots = {QStringLiteral("addon_info_box")};
    window->infoAddonClicked();
    // The request from the refused import is still recorded, so the information box is looked up
    // as the last one.
    EXPECT_EQ(dialogs.Requests().last().title, HDRMainWindow::tr("Addon Information"));
}

TEST_F(AddonTest, ImportRefusesForeignPackagesAndPathsOutsideTheAddonFolder) {
    restart();
    // From Addons/xml/, the path ../../.profile leads exactly to this file, so following it on
    // import would overwrite the text checked at the end.
    const QString sentinel = userFolder() + QStringLiteral(".profile");
    writeFile(sentinel, "keep me\n");
    // Each case spoils a single key, and why names it in a failure message. The backslash case
    // writes a quoted value with doubled backslashes, the INI spelling of ..\..\.profile.
    struct Case {
        QMap<QString, QString> keys;
        const char* why;
    } cases[] = {
        {{{"family", "12"}}, "family"},
        {{{"hash", "1"}}, "hash"},
        {{{"ppxml", "../../.profile"}}, "ppxml outside"},
        {{{"ppxml", "\"..\\\\..\\\\.profile\""}}, "ppxml with backslashes"},
        {{{"xml", "../../.."}}, "xml folder outside"},
        {{{"settings", "/etc"}}, "absolute settings folder"},
    };
    for (const Case& c : cases) {
        dialogs.Clear();
        Package pack(c.keys);
        window->ImportAddon(pack.descriptor);
        ASSERT_EQ(dialogs.Requests().size(), 1) << c.why;
        EXPECT_EQ(dialogs.Requests()[0].title, HDRMainWindow::tr("Warnung")) << c.why;
        EXPECT_TRUE(dialogs.Requests()[0].text.startsWith(HDRMainWindow::tr("Dieses Addon ist nicht kompatibel zu")))
            << c.why;
        // No file list may appear, so a refused package leaves nothing that a later start could
        // load.
        EXPECT_FALSE(QFile::exists(addonsFolder() + QStringLiteral("testpack.ini"))) << c.why;
    }
    EXPECT_EQ(readFile(sentinel), QByteArray("keep me\n"));
    EXPECT_TRUE(window->m_lstAddonsActivated.isEmpty());
    // The file lies beside the Addons folder and not in it, so TearDown would leave it behind.
    QFile::remove(sentinel);
}

TEST_F(AddonTest, ReimportingTheInstalledDescriptorKeepsEveryFile) {
    restart();
    Package pack;
    window->ImportAddon(pack.descriptor);
    const QString installed = addonsFolder() + QStringLiteral("testpack.praddon");
    const QByteArray descriptor = readFile(installed);
    // Two empty reads would compare as equal below, so the content must be there before the second
    // import.
    ASSERT_FALSE(descriptor.isEmpty());
    // Source and target are now the same files. A copy that deleted or emptied its target first
    // would lose them.
    window->ImportAddon(installed);
    EXPECT_EQ(readFile(installed), descriptor);
    EXPECT_EQ(QFileInfo(addonsFolder() + QStringLiteral("xml/testpack_ops.xml")).size(), 13);
    EXPECT_EQ(QFileInfo(addonsFolder() + QStringLiteral("textures/nat_fog01.dat")).size(), 512 * 512 * 6);
    // The second import must not list the name again.
    EXPECT_EQ(window->m_lstAddonsActivated, QStringList{QStringLiteral("testpack.praddon")});
    // The start compares the sizes in the rewritten file list with the files, so acceptance shows
    // that both still agree.
    EXPECT_TRUE(restart().contains(QStringLiteral(" Addon 'Test Pack' accepted")));
}

TEST_F(AddonTest, EmptySettingsKeyTakesThePresetsOfThePackageFolder) {
    restart();
    // QString() is null, so Package leaves the settings line out of the descriptor altogether.
    Package pack({{"settings", QString()}});
    // Lies beside the descriptor, while settings/ still holds the a and b presets. The import must
    // take this one, place it in the installed settings/ folder and ignore the others.
    writeFile(pack.dir.path() + QStringLiteral("/TestPack_top.ini"), readFile(systemPreset()));
    window->ImportAddon(pack.descriptor);
    EXPECT_TRUE(QFile::exists(addonsFolder() + QStringLiteral("settings/TestPack_top.ini")));
    EXPECT_FALSE(QFile::exists(addonsFolder() + QStringLiteral("settings/TestPack_a.ini")));
}

TEST_F(AddonTest, RemovalDeletesAtOnceWhatItMayAndTheNextStartTheRest) {
    restart();
    Package pack;
    window->ImportAddon(pack.descriptor);
    // Imported in this run only: nothing to remove before a restart.
    dialogs.Clear();
    // A single request means that not even the file chooser was opened: the package has no loaded
    // slot yet.
    window->removeAddonClicked();
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].text, HDRMainWindow::tr("Es konnten keine importierten Addons gefunden werden."));

    restart();
    ASSERT_TRUE(window->IsAddonActive(0));
    // A file list that names a file outside the add-on folder.
    const QString outside = userFolder() + QStringLiteral("precious.txt");
    writeFile(outside, "mine\n");
    {
        // The block ends the life of the QSettings object, which writes the change to disk before
        // the removal reads the list.
        QSettings list(addonsFolder() + QStringLiteral("testpack.ini"), QSettings::IniFormat);
        // Entry 1 is marked for deletion at once, so the list now asks the removal to delete a
        // file outside the add-on folder.
        list.setValue(QStringLiteral("name1"), outside);
    }
    dialogs.Clear();
    // The folder of the chosen path does not exist in the add-on folder; the removal goes by the
    // file name and works on the installed copy.
    dialogs.AnswerOpenFile(QStringLiteral("/somewhere/else/testpack.praddon"));
    dialogs.AnswerYes();
    window->removeAddonClicked();
    // The three requests are the file chooser, the question and the closing message.
    ASSERT_EQ(dialogs.Requests().size(), 3);
    EXPECT_EQ(dialogs.Requests()[0].value, addonsFolder());
    EXPECT_EQ(dialogs.Requests()[1].text,
              QStringLiteral("testpack.praddon\r\n\r\n") + HDRMainWindow::tr("Wollen Sie das Addon wirklich entfernen?"));
    EXPECT_EQ(dialogs.Requests()[1].noText, HDRMainWindow::tr("Nein"));
    EXPECT_EQ(dialogs.Requests()[2].title, HDRMainWindow::tr("Addon entfernt"));
    EXPECT_FALSE(QFile::exists(addonsFolder() + QStringLiteral("testpack.praddon")));
    EXPECT_FALSE(QFile::exists(addonsFolder() + QStringLiteral("testpack.ini")));
    EXPECT_EQ(readFile(outside), QByteArray("mine\n"));
    // Its list entry is not marked for deletion at once, so the preset stays until the next start.
    EXPECT_TRUE(QFile::exists(addonsFolder() + QStringLiteral("settings/TestPack_a.ini")));
    EXPECT_EQ(window->m_lstAddonsDeactivated, QStringList{QStringLiteral("testpack.praddon")});
    const QString info = window->AddonInformationText();
    EXPECT_TRUE(info.contains(QStringLiteral("testpack.praddon - ") + HDRMainWindow::tr("Deaktivierung")));
    EXPECT_TRUE(info.contains(HDRMainWindow::tr("NEUSTART erforderlich")));

    // The installed operator file is still there (its list entry was
    // redirected): delete it as the removal would have.
    QFile::remove(addonsFolder() + QStringLiteral("xml/testpack_ops.xml"));
    const QString A = addonsFolder();
    const QString log = restart();
    // The file list is gone, so nothing claims these files any more and the start deletes them.
    for (const char* f : {"textures/nat_fog01.dat", "settings/TestPack_a.ini", "settings/TestPack_b.ini"}) {
        EXPECT_TRUE(log.contains(QStringLiteral(" Removing: ") + A + QLatin1String(f) + QLatin1Char('\n'))) << f;
        EXPECT_FALSE(QFile::exists(A + QLatin1String(f)));
    }
    // With their files deleted the three subfolders are empty, and once they are gone the add-on
    // folder, the empty entry here, can go too.
    for (const char* d : {"textures/", "settings/", "xml/", ""})
        EXPECT_TRUE(log.contains(QLatin1Char('\n') + A + QLatin1String(d) + QLatin1Char('\n'))) << d;
    EXPECT_FALSE(QDir(A).exists());
    EXPECT_TRUE(window->AddonInformationText() ==
                HDRMainWindow::tr("Es konnten keine importierten Addons gefunden werden."));
    // Outside the folder that TearDown deletes.
    QFile::remove(outside);
}

TEST_F(AddonTest, SharedTextureStaysUntilBothAddonsAreRemovedAndOnly128AreRead) {
    restart();
    // Both packages bring the same presets and texture; their descriptors and operator files have
    // different names.
    Package one({{"name", "One"}}, QStringLiteral("one.praddon"));
    Package two({{"name", "Two"}, {"ppxml", "two_ops.xml"}}, QStringLiteral("two.praddon"));
    // Package always writes testpack_ops.xml, so the file must be renamed to match the ppxml key
    // of the second descriptor.
    QFile::rename(two.dir.path() + QStringLiteral("/xml/testpack_ops.xml"), two.dir.path() + QStringLiteral("/xml/two_ops.xml"));
    window->ImportAddon(one.descriptor);
    window->ImportAddon(two.descriptor);
    EXPECT_EQ(window->m_lstAddonsActivated, (QStringList{"one.praddon", "two.praddon"}));
    // Deleting the list and the descriptor by hand imitates a removal. The list of the second
    // add-on still names the texture, so the cleaning must keep it.
    QFile::remove(addonsFolder() + QStringLiteral("one.ini"));
    QFile::remove(addonsFolder() + QStringLiteral("one.praddon"));
    restart();
    EXPECT_TRUE(QFile::exists(addonsFolder() + QStringLiteral("textures/nat_fog01.dat")));
    EXPECT_TRUE(window->IsAddonActive(0));  // "two" is the only descriptor now
    // The descriptor two.praddon stays in place, yet the texture goes: a file is kept by being
    // named in a file list, not by a descriptor.
    QFile::remove(addonsFolder() + QStringLiteral("two.ini"));
    restart();
    EXPECT_FALSE(QFile::exists(addonsFolder() + QStringLiteral("textures/nat_fog01.dat")));

    // 130 descriptors: the last two in name order are not read.
    QDir(addonsFolder()).removeRecursively();
    // Zero padding makes name order equal number order, a000 to a129, so a128 and a129 are the two
    // beyond the limit. Family 12 has each descriptor that is read rejected, which makes them
    // countable in the log.
    for (int i = 0; i < 130; ++i)
        writeFile(addonsFolder() + QStringLiteral("a%1.praddon").arg(i, 3, 10, QLatin1Char('0')),
                  "[Addon]\nname=n" + QByteArray::number(i) + "\nfamily=12\n");
    const QString log = restart();
    EXPECT_EQ(log.count(QStringLiteral("' rejected")), 128);
    EXPECT_FALSE(log.contains(QStringLiteral("'n128'")));
    // Slot 127 is the last one, and it must hold the 128th descriptor.
    EXPECT_EQ(window->m_aAddons[127].state, 1);
    EXPECT_EQ(window->m_aAddons[127].name, QStringLiteral("n127"));
}

TEST_F(AddonTest, ImportCopiesOnlyRegularFilesInsideThePackage) {
    restart();
    QTemporaryDir outside;
    const QString secret = outside.path() + QStringLiteral("/secret.ini");
    writeFile(secret, "[General]\nkey=secret\n");
    Package pack;
    // Links out of the package, and a pipe, among the files it brings.
    ASSERT_TRUE(QFile::link(secret, pack.dir.path() + QStringLiteral("/settings/TestPack_link.ini")));
    // The link has an existing target, so a check that follows links would take it for an ordinary
    // file.
    ASSERT_TRUE(QFile::link(secret, pack.dir.path() + QStringLiteral("/textures/nat_link.dat")));
    // Opening a pipe for reading blocks while nobody writes to it, so an import that tried to copy
    // it would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pack.dir.path() + QStringLiteral("/textures/nat_pipe.dat")).constData(), 0600), 0);
    // A link planted where an installed file goes is not written through.
    QDir().mkpath(addonsFolder() + QStringLiteral("settings"));
    // The package's own TestPack_b.ini is a regular file, so this one is left out because of its
    // destination. Writing through the link would overwrite the secret file.
    const QString planted = addonsFolder() + QStringLiteral("settings/TestPack_b.ini");
    ASSERT_TRUE(QFile::link(secret, planted));
    dialogs.shots = {QStringLiteral("addon_import_left_out")};
    window->ImportAddon(pack.descriptor);
    for (const char* name : {"settings/TestPack_link.ini", "textures/nat_link.dat", "textures/nat_pipe.dat"})
        EXPECT_FALSE(QFileInfo::exists(addonsFolder() + QLatin1String(name))) << name;
    // One box tells the user which files were not taken and why.
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_EQ(dialogs.Requests()[0].title, HDRMainWindow::tr("Addon importiert"));
    const QString text = dialogs.Requests()[0].text;
    EXPECT_TRUE(text.startsWith(HDRMainWindow::tr("Das Addon wurde importiert, aber diese Dateien wurden nicht übernommen:")))
        << text.toStdString();
    const QString notRegular = HDRMainWindow::tr("keine gewöhnliche Datei (Verknüpfung, Pipe oder Gerät)");
    for (const char* name : {"settings/TestPack_link.ini", "textures/nat_link.dat", "textures/nat_pipe.dat"})
        EXPECT_TRUE(text.contains(QStringLiteral("\r\n\u2022 ") + QLatin1String(name) + QStringLiteral(" - ") + notRegular))
            << name;
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n\u2022 settings/TestPack_b.ini - ") +
                              HDRMainWindow::tr("am Zielort steht eine Verknüpfung oder keine gewöhnliche Datei")));
    EXPECT_FALSE(text.contains(HDRMainWindow::tr("Das Addon wurde erfolgtreich importiert.")));
    // Leaving files out does not undo the import, so the box still asks for a restart.
    EXPECT_TRUE(text.contains(HDRMainWindow::tr("NEUSTART erforderlich:")));
    // The link itself must stay, neither replaced nor followed; the next check reads the content
    // of its target.
    EXPECT_TRUE(QFileInfo(planted).isSymLink());
    EXPECT_EQ(readFile(secret), QByteArray("[General]\nkey=secret\n"));
    // The package's own regular files are installed.
    EXPECT_EQ(QFileInfo(addonsFolder() + QStringLiteral("textures/nat_fog01.dat")).size(), 512 * 512 * 6);
    EXPECT_FALSE(readFile(addonsFolder() + QStringLiteral("settings/TestPack_a.ini")).isEmpty());
    QFile::remove(planted);
}

TEST_F(AddonTest, AnOperatorFileNestedTooDeeplyIsLeftOutAtImportAndRefusedAtStart) {
    restart();
    Package pack;
    QByteArray deep;
    // The result is well-formed: 100000 elements inside each other in 700000 bytes. The refusal
    // therefore cannot come from a syntax error.
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    for (int i = 0; i < 100000; ++i) deep += "</a>";
    const QString packed = pack.dir.path() + QStringLiteral("/xml/testpack_ops.xml");
    writeFile(packed, deep);
    window->ImportAddon(pack.descriptor);
    const QString installed = addonsFolder() + QStringLiteral("xml/testpack_ops.xml");
    // The operator file alone is left out; the box below names it with the reason, and the rest of
    // the package is installed.
    EXPECT_FALSE(QFileInfo::exists(installed));
    ASSERT_EQ(dialogs.Requests().size(), 1);
    EXPECT_TRUE(dialogs.Requests()[0].text.contains(QStringLiteral("xml/testpack_ops.xml - ") +
                                                    HDRMainWindow::tr("XML zu tief verschachtelt oder zu umfangreich")));
    // Put in place by hand, with a file list that vouches for it: every start
    // reads it only to the depth bound.
    QFile::copy(packed, installed);
    {
        QSettings list(addonsFolder() + QStringLiteral("testpack.ini"), QSettings::IniFormat);
        ASSERT_EQ(list.value(QStringLiteral("name1")).toString(), installed);
        // The list names the operator file although it was left out, so matching the size is
        // enough to pass the start-up size check.
        list.setValue(QStringLiteral("size1"), QFileInfo(installed).size());
    }
    const QString log = restart();
    EXPECT_TRUE(log.contains(QStringLiteral("elements nested deeper than 32 levels"))) << log.toStdString();
    // Stopping at the depth bound is logged, but it does not reject the add-on itself.
    EXPECT_TRUE(log.contains(QStringLiteral(" Addon 'Test Pack' accepted")));
}
