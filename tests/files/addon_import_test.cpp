// Add-on packages without a window: the descriptor rules, and the import of
// hostile packages (links out of the package or to devices, pipes, deep XML,
// huge files, names with parent steps) next to an ordinary one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>

#include "common/test_home.h"
#include "files/addons/addon_import.h"
#include "files/addons/installed_addons.h"

namespace addon_import_test {

namespace addons = kf::files::addons;
using addons::ImportOutcome;
using addons::LeftOutReason;
using addons::SAddonInfo;

namespace {

// ASSERT_TRUE needs a void function and returns from this helper alone. After a failed write the
// test is marked failed, but the caller carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(kftest::WriteBytes(path, bytes)) << path.toStdString();
}

QByteArray readFile(const QString& path) { return kftest::ReadBytes(path); }

// Gives well-formed XML, so depth is the one unusual thing about it: nested(2) is <a><a></a></a>.
// At depth 100000 the text is still just 700,000 bytes, 7 for each level.
QByteArray nested(int depth) { return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth); }

// A package folder: descriptor, operator file, two presets and a texture,
// with the descriptor's keys adjustable.
struct Package {
    // Owns the folder on disk: it is deleted with the Package, so the descriptor and any path()
    // result are usable only while the Package lives.
    QTemporaryDir dir;
    QString descriptor;
    QString path(const char* relative) const { return dir.path() + QLatin1Char('/') + QLatin1String(relative); }
    // Starts from a complete set of keys and lays the changes over it. A null QString as a value
    // drops that key from the descriptor, while an empty but non-null one is written as "key=".
    explicit Package(const QMap<QString, QString>& changes = {}) {
        // The version here equals the program's own, 1.19.2658, the highest one accepted. Changing
        // buildversion to 2659 is therefore enough to turn an import into NeedsNewerProgram. When
        // the program's version moves, these keys and the version cases below have to move with
        // it.
        QMap<QString, QString> keys = {{"name", "Test Pack"},
                                       {"family", "11"},
                                       {"hash", QString::number(addons::kAddonIdentifier)},
                                       {"majorversion", "1"},
                                       {"minorversion", "19"},
                                       {"buildversion", "2658"},
                                       {"ppxml", "ops.xml"},
                                       {"xml", "xml"},
                                       {"settings", "settings"},
                                       {"textures", "textures"},
                                       {"presets", "TestPack_"}};
        for (auto it = changes.begin(); it != changes.end(); ++it) keys[it.key()] = it.value();
        QByteArray ini = "[Addon]\n";
        for (auto it = keys.begin(); it != keys.end(); ++it)
            if (!it.value().isNull()) ini += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
        descriptor = path("pack.praddon");
        // The files below keep their fixed folders and names whatever keys were changed, so a
        // changed "ppxml" or "settings" makes the descriptor point somewhere other than at these
        // files.
        writeFile(descriptor, ini);
        writeFile(path("xml/ops.xml"), "<operators><operator name=\"x\"/></operators>\n");
        writeFile(path("settings/TestPack_a.ini"), "[General]\na=1\n");
        writeFile(path("settings/TestPack_b.ini"), "[General]\nb=2\n");
        // The size matters to later tests: 4096 is compared after a second import, and a
        // hand-written file list uses it as the expected size of another texture.
        writeFile(path("textures/nat_fog01.dat"), QByteArray(4096, '\x40'));
    }
};

}  // namespace

// ---- descriptor rules ----

TEST(AddonRules, VersionNumbersAcceptUpToTheProgramsOwnIn64Bit) {
    // The compared number is major * 10,000,000 + minor * 100,000 + build. So 1.18.9999 gives
    // 11,809,999 and passes, and 1.20.0 gives 12,000,000 and is refused. 1.19.-5 gives 11,899,995,
    // which is below the limit, so its refusal shows that a negative part is rejected in its own
    // right. 21475.0.0 gives 214,750,000,000, whose low 32 bits are just 1,635,200.
    struct Case {
        int major, minor, build;
        bool accepted;
    } cases[] = {
        {1, 19, 2658, true},   {1, 19, 2659, false}, {1, 18, 9999, true},  {0, 0, 0, true},
        {1, 20, 0, false},     {2, 0, 0, false},     {-1, -1, -1, false},  // missing keys
        {1, 19, -5, false},    {1, 19, 10000, false},
        // Wraps to a small number in 32 bits; refused as it is.
        {9999, 9999, 9999, false}, {21475, 0, 0, false},
    };
    // 1 * 10,000,000 + 19 * 100,000 + 2658. The accepted and refused cases sit right around this
    // value, so a new program version shows up here first.
    EXPECT_EQ(addons::ProgramAddonVersionNumber(), 11902658);
    for (const Case& c : cases) {
        SAddonInfo r;
        r.family = 11;
        r.majorversion = c.major;
        r.minorversion = c.minor;
        r.buildversion = c.build;
        EXPECT_EQ(addons::AddonVersionAcceptable(r), c.accepted) << c.major << "." << c.minor << "." << c.build;
        EXPECT_EQ(addons::AddonAcceptableAtStart(r), c.accepted);
        // The start-up check adds the family to the version check: with family 11 both agree, and
        // with 12 even an acceptable version is refused.
        r.family = 12;
        EXPECT_FALSE(addons::AddonAcceptableAtStart(r));
    }
    // The expected value is far above the 32-bit maximum of 2,147,483,647, so the sum must be
    // formed in 64 bits and not merely returned that way.
    EXPECT_EQ(addons::AddonVersionNumber(9999, 9999, 9999), 100989909999LL);
}

// Checks the name rules on text alone first, then LiesInside against real folders, because a link
// can only be found out on disk.
TEST(AddonRules, NamesAndFoldersStayInsideTheirFolder) {
    // A plain name has no separator of either kind and is not empty, "." or "..". Leading dots
    // alone do no harm: "..hidden" is an ordinary file name and passes.
    struct NameCase {
        const char* name;
        bool plain;
    } names[] = {{"ops.xml", true},   {"a b.ini", true},        {"", false},       {".", false},
                 {"..", false},       {"../../.profile", false}, {"x/y.xml", false}, {"x\\y.xml", false},
                 {"/etc/passwd", false}, {"..hidden", true}};
    for (const NameCase& c : names)
        EXPECT_EQ(addons::IsPlainFileName(QString::fromUtf8(c.name)), c.plain) << c.name;
    // An empty folder means the package folder itself and is allowed, as are nested folders.
    // "a/../../b" starts inside but takes one step up more than it goes down, so looking at the
    // first part alone would not be enough.
    struct FolderCase {
        const char* folder;
        bool ok;
    } folders[] = {{"", true},          {"xml", true},       {"data/xml", true}, {"..", false},
                   {"../other", false}, {"a/../../b", false}, {"/abs", false},    {"a\\..\\b", false}};
    for (const FolderCase& c : folders)
        EXPECT_EQ(addons::IsPackageSubFolder(QString::fromUtf8(c.folder)), c.ok) << c.folder;

    QTemporaryDir tmp;
    const QString root = tmp.path() + QStringLiteral("/Addons");
    QDir().mkpath(root + QStringLiteral("/xml"));
    QDir().mkpath(tmp.path() + QStringLiteral("/outside"));
    // The link makes "xml/escape/a.xml" look inside the root by its text while the file would land
    // in "outside".
    ASSERT_TRUE(QFile::link(tmp.path() + QStringLiteral("/outside"), root + QStringLiteral("/xml/escape")));
    EXPECT_TRUE(addons::LiesInside(root + QStringLiteral("/xml/a.xml"), root));
    // Neither "new" nor "deeper" exists yet. The answer must still be yes, since a destination may
    // be checked before its folders are made.
    EXPECT_TRUE(addons::LiesInside(root + QStringLiteral("/new/deeper/a.xml"), root));
    EXPECT_FALSE(addons::LiesInside(root + QStringLiteral("/xml/../../a.xml"), root));
    EXPECT_FALSE(addons::LiesInside(root + QStringLiteral("/xml/escape/a.xml"), root));
    // The folder does not count as lying inside itself, so the root can't pass as a file to be
    // written or deleted.
    EXPECT_FALSE(addons::LiesInside(root, root));
    // Only the last suffix is replaced; cutting at the first dot would give "pack.ini" and could
    // collide with another add-on's list.
    EXPECT_EQ(addons::FileListPath(QStringLiteral("/u/Addons/pack.v2.praddon")), QStringLiteral("/u/Addons/pack.v2.ini"));
}

// The struct is reset before reading, so a reused one carries nothing over: the name "old" is gone
// even though the file doesn't exist.
TEST(AddonRules, ReadAddonInfoKeepsDefaultsForMissingKeysAndFiles) {
    QTemporaryDir tmp;
    SAddonInfo r;
    r.name = QStringLiteral("old");
    addons::ReadAddonInfo(tmp.path() + QStringLiteral("/missing.praddon"), r);
    EXPECT_TRUE(r.name.isEmpty());
    EXPECT_EQ(r.family, -1);
    EXPECT_EQ(r.hash, 0);
    const QString path = tmp.path() + QStringLiteral("/p.praddon");
    // Both spellings of a true flag, "true" and "1", are covered, and textures_an and majorversion
    // are left out on purpose to show their defaults.
    writeFile(path, "[Addon]\nname=Paper\ntextures_2d=true\ntextures_3d=1\nfamily=11\naddonversion=3\n");
    addons::ReadAddonInfo(path, r);
    EXPECT_EQ(r.name, QStringLiteral("Paper"));
    EXPECT_TRUE(r.textures_2d);
    EXPECT_TRUE(r.textures_3d);
    EXPECT_FALSE(r.textures_an);
    EXPECT_EQ(r.family, 11);
    EXPECT_EQ(r.addonversion, 3);
    // A missing version part reads as -1 and not 0. That matters because 0.0.0 is an acceptable
    // version while -1.-1.-1 is refused.
    EXPECT_EQ(r.majorversion, -1);
    EXPECT_FALSE(r.active);
    EXPECT_EQ(r.state, 0);
}

// A descriptor or an installed file that is a pipe or a device is never
// opened: reading it would block or never end.
TEST(AddonRules, PipesAndDevicesReadAsMissing) {
    QTemporaryDir tmp;
    const QString pipe = tmp.path() + QStringLiteral("/pipe.praddon");
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test
    // here instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = tmp.path() + QStringLiteral("/zero.praddon");
    // The link's target delivers zeros without end, so a read up to the end of the file would not
    // return.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    for (const QString& path : {pipe, zero}) {
        SAddonInfo r;
        addons::ReadAddonInfo(path, r);
        EXPECT_EQ(r.family, -1) << path.toStdString();
        EXPECT_EQ(addons::InstalledFileSize(path), 0) << path.toStdString();
    }
    // The counterpart to the two cases above: an ordinary file still reports its real size, so 0
    // is not simply the answer for everything.
    writeFile(tmp.path() + QStringLiteral("/five"), "12345");
    EXPECT_EQ(addons::InstalledFileSize(tmp.path() + QStringLiteral("/five")), 5);
}

// ---- import ----

TEST(AddonImport, AnOrdinaryPackageInstallsWithItsFileList) {
    QTemporaryDir home;
    const QString A = home.path() + QStringLiteral("/Addons/");
    Package pack;
    const addons::SImportResult r = addons::ImportAddonPackage(pack.descriptor, A);
    ASSERT_EQ(r.outcome, ImportOutcome::Imported);
    EXPECT_TRUE(r.leftOut.isEmpty());
    EXPECT_TRUE(r.fileListWritten);
    EXPECT_EQ(r.descriptorName, QStringLiteral("pack.praddon"));
    // The order is part of the check: descriptor, operator file, presets, textures. The index
    // tests on the file list below rely on it, with 0 and 1 for the first two, 2 and 3 for the
    // presets and 4 for the texture.
    const QStringList names = {A + "pack.praddon", A + "xml/ops.xml", A + "settings/TestPack_a.ini",
                               A + "settings/TestPack_b.ini", A + "textures/nat_fog01.dat"};
    EXPECT_EQ(r.listed, names);
    for (const char* f : {"pack.praddon", "xml/ops.xml", "settings/TestPack_a.ini", "textures/nat_fog01.dat"})
        EXPECT_EQ(readFile(A + QLatin1String(f)), readFile(pack.path(f))) << f;
    QSettings list(A + QStringLiteral("pack.ini"), QSettings::IniFormat);
    EXPECT_EQ(list.value("Amount").toInt(), 5);
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(list.value(QStringLiteral("name%1").arg(n)).toString(), names[n]);
        EXPECT_EQ(list.value(QStringLiteral("size%1").arg(n)).toLongLong(), QFileInfo(names[n]).size());
        // Entries 0 and 1, the descriptor and the operator file, are marked for deletion at
        // removal. Presets and textures are not, which is why a preset is still there right after
        // RemoveAddonFiles in the removal test.
        EXPECT_EQ(list.value(QStringLiteral("remove%1").arg(n)).toBool(), n < 2) << n;
        // The presets at 2 and 3 are exempt from the size check, so a preset whose size changes
        // after the import doesn't count as a changed file at start-up.
        EXPECT_EQ(list.value(QStringLiteral("checksize%1").arg(n)).toBool(), n != 2 && n != 3) << n;
    }
    // No temporary file is left beside the installed ones.
    for (const char* sub : {"", "xml", "settings", "textures"})
        for (const QString& f : QDir(A + QLatin1String(sub)).entryList(QDir::Files | QDir::Hidden | QDir::System))
            EXPECT_FALSE(f.startsWith(QLatin1Char('.'))) << f.toStdString();
}

// Each hostile file is put into an otherwise ordinary package: the import
// leaves that file out and names it, copies nothing from outside the
// package, writes through no link, and installs the rest. A name that leads
// out of the package, a descriptor that is no regular file and a foreign
// package are refused as a whole.
TEST(AddonImport, HostilePackagesLoseOnlyTheirBadFiles) {
    // One way to spoil a package and what the import must make of it. An empty spoil means that
    // the changed keys alone do the damage. leftOut is compared as a list, so its order has to
    // match the order in which the import reports files.
    struct Case {
        const char* what;
        // Spoils the package (folder p) with the add-on folder A and a
        // folder outside both (o).
        std::function<void(Package& p, const QString& A, const QString& o)> spoil;
        QMap<QString, QString> keys;
        ImportOutcome outcome;
        QList<QPair<QString, LeftOutReason>> leftOut;  // package-relative names
        QStringList absent;                           // relative to A
    };
    // Clears the place first because QFile::link does not replace an existing file. QFile::remove
    // does not delete a folder, so cases that swap a folder for a link must move or delete it
    // beforehand.
    auto link = [](const QString& target, const QString& at) {
        QFile::remove(at);
        ASSERT_TRUE(QFile::link(target, at)) << at.toStdString();
    };
    const Case cases[] = {
        {"link out of the package",
         [&](Package& p, const QString&, const QString& o) {
             // The name starts with the descriptor's "presets" value, TestPack_, so the file is
             // picked up as one of the package's presets and has to be refused for being a link.
             link(o + "/secret.ini", p.path("settings/TestPack_link.ini"));
         },
         {}, ImportOutcome::Imported, {{"settings/TestPack_link.ini", LeftOutReason::NotRegular}},
         {"settings/TestPack_link.ini"}},
        {"link to /dev/zero",
         [&](Package& p, const QString&, const QString&) { link("/dev/zero", p.path("textures/nat_zero.dat")); },
         {}, ImportOutcome::Imported, {{"textures/nat_zero.dat", LeftOutReason::NotRegular}},
         {"textures/nat_zero.dat"}},
        {"operator file as a link inside the package",
         [&](Package& p, const QString&, const QString&) {
             // The link's target is a regular file within the same package, so this refusal rests
             // on the link itself and not on where it leads.
             QFile::rename(p.path("xml/ops.xml"), p.path("xml/real.xml"));
             link(p.path("xml/real.xml"), p.path("xml/ops.xml"));
         },
         {}, ImportOutcome::Imported, {{"xml/ops.xml", LeftOutReason::NotRegular}}, {"xml/ops.xml"}},
        {"FIFO",
         [&](Package& p, const QString&, const QString&) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(p.path("textures/nat_pipe.dat")).constData(), 0600), 0);
         },
         {}, ImportOutcome::Imported, {{"textures/nat_pipe.dat", LeftOutReason::NotRegular}},
         {"textures/nat_pipe.dat"}},
        {"100,000-deep operator file",
         [&](Package& p, const QString&, const QString&) { writeFile(p.path("xml/ops.xml"), nested(100000)); },
         {}, ImportOutcome::Imported, {{"xml/ops.xml", LeftOutReason::XmlOutOfBounds}}, {"xml/ops.xml"}},
        {"huge texture",
         [&](Package& p, const QString&, const QString&) {
             // One byte over the limit tests the boundary exactly.
             QFile f(p.path("textures/nat_huge.dat"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.resize(addons::kMaxAddonFileBytes + 1));  // sparse: no disk space taken
         },
         {}, ImportOutcome::Imported, {{"textures/nat_huge.dat", LeftOutReason::TooLarge}},
         {"textures/nat_huge.dat"}},
        {"texture folder that is a link out of the package",
         [&](Package& p, const QString&, const QString& o) {
             // Here the texture itself is a regular file, nat_outside.dat, which the loop below
             // puts into o. Only its real location is wrong, hence OutsidePackage and not
             // NotRegular.
             QDir(p.path("textures")).removeRecursively();
             link(o, p.path("textures"));
         },
         {}, ImportOutcome::Imported, {{"textures/nat_outside.dat", LeftOutReason::OutsidePackage}},
         {"textures/nat_outside.dat"}},
        {"preset folder as a link to another folder of the package",
         [&](Package& p, const QString&, const QString&) {
             // In contrast to the linked texture folder, the target stays inside the package. The
             // presets are still refused, each named by its path through the link.
             QFile::rename(p.path("settings"), p.path("real_settings"));
             link(p.path("real_settings"), p.path("settings"));
         },
         {},
         ImportOutcome::Imported,
         {{"settings/TestPack_a.ini", LeftOutReason::NotRegular}, {"settings/TestPack_b.ini", LeftOutReason::NotRegular}},
         {"settings/TestPack_a.ini", "settings/TestPack_b.ini"}},
        {"link planted in the add-on folder",
         [&](Package&, const QString& A, const QString& o) {
             // The package is left intact; the add-on folder is what gets spoiled. Writing through
             // this link would overwrite secret.ini, which the loop compares afterwards.
             QDir().mkpath(A + "settings");
             link(o + "/secret.ini", A + "settings/TestPack_b.ini");
         },
         {}, ImportOutcome::Imported, {{"settings/TestPack_b.ini", LeftOutReason::DestinationRefused}}, {}},
        {"operator file missing",
         [&](Package& p, const QString&, const QString&) { QFile::remove(p.path("xml/ops.xml")); },
         {}, ImportOutcome::Imported, {{"xml/ops.xml", LeftOutReason::Missing}}, {"xml/ops.xml"}},
        {"../ in the operator file name", nullptr, {{"ppxml", "../../secret.ini"}}, ImportOutcome::NameLeadsOutside,
         {}, {"pack.praddon", "pack.ini"}},
        {"../ in a folder", nullptr, {{"settings", "../.."}}, ImportOutcome::NameLeadsOutside, {},
         {"pack.praddon", "pack.ini"}},
        {"absolute folder", nullptr, {{"textures", "/dev"}}, ImportOutcome::NameLeadsOutside, {},
         {"pack.praddon", "pack.ini"}},
        {"descriptor as a link",
         [&](Package& p, const QString&, const QString& o) {
             // The copy behind the link is a valid descriptor, so NotCompatible comes from the
             // link and not from the content.
             QFile::copy(p.descriptor, o + "/real.praddon");
             link(o + "/real.praddon", p.descriptor);
         },
         {}, ImportOutcome::NotCompatible, {}, {"pack.praddon", "pack.ini"}},
        {"descriptor as a FIFO",
         [&](Package& p, const QString&, const QString&) {
             QFile::remove(p.descriptor);
             ASSERT_EQ(::mkfifo(QFile::encodeName(p.descriptor).constData(), 0600), 0);
         },
         {}, ImportOutcome::NotCompatible, {}, {"pack.praddon", "pack.ini"}},
        {"other family", nullptr, {{"family", "12"}}, ImportOutcome::NotCompatible, {}, {"pack.praddon"}},
        {"newer program", nullptr, {{"buildversion", "2659"}}, ImportOutcome::NeedsNewerProgram, {},
         {"pack.praddon"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh folders for each case, so a link or file left by one case can't affect the next.
        QTemporaryDir home, outside;
        const QString A = home.path() + QStringLiteral("/Addons/");
        const QString o = outside.path();
        // Both files must exist before the spoil step runs, because several cases link to them or
        // to their folder.
        writeFile(o + "/secret.ini", "[General]\nkey=secret\n");
        writeFile(o + "/nat_outside.dat", "outside");
        Package pack(c.keys);
        if (c.spoil) c.spoil(pack, A, o);
        // Taken after the spoil step, as that may itself add a file to o: the linked descriptor
        // puts real.praddon there. Taken earlier, the comparison below would blame the import for
        // it.
        const QStringList outsideBefore = QDir(o).entryList(QDir::Files | QDir::Hidden | QDir::System);
        const addons::SImportResult r = addons::ImportAddonPackage(pack.descriptor, A);
        // A wrong outcome ends the whole test, so the cases after it are not run.
        ASSERT_EQ(r.outcome, c.outcome);
        QList<QPair<QString, LeftOutReason>> leftOut;
        for (const addons::SLeftOutFile& f : r.leftOut)
            leftOut.append({QDir(pack.dir.path()).relativeFilePath(f.path), f.reason});
        EXPECT_EQ(leftOut, c.leftOut);
        for (const QString& f : c.absent) {
            // exists() follows links, so a link found at this place is let through explicitly;
            // what must be absent is an installed file.
            const QFileInfo installed(A + f);
            EXPECT_FALSE(installed.exists() && !installed.isSymLink()) << f.toStdString();
        }
        // Nothing outside changed, nothing installed is a link or a
        // non-regular file except the one planted there.
        EXPECT_EQ(readFile(o + "/secret.ini"), QByteArray("[General]\nkey=secret\n"));
        EXPECT_EQ(QDir(o).entryList(QDir::Files | QDir::Hidden | QDir::System), outsideBefore);
        // "settings" is missing from this list because one case plants a link there. For a refused
        // package the folders may not exist, in which case the listing is empty and the check
        // passes.
        for (const char* sub : {"", "xml", "textures"})
            for (const QFileInfo& f : QDir(A + QLatin1String(sub)).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
                EXPECT_TRUE(f.isFile() && !f.isSymLink()) << f.filePath().toStdString();
        if (c.outcome != ImportOutcome::Imported) continue;
        // The rest of the package is installed as it is in the package, and
        // listed (the package's folders carry the names of the installed ones).
        EXPECT_TRUE(r.fileListWritten);
        EXPECT_TRUE(QFileInfo(A + "pack.ini").isFile());
        EXPECT_TRUE(r.listed.contains(A + "pack.praddon"));
        // Names that are also in leftOut are skipped, since there is no installed copy to compare
        // with the package.
        for (const QString& listed : r.listed) {
            const QString rel = listed.mid(A.size());
            bool left = false;
            for (const auto& l : c.leftOut) left = left || l.first == rel;
            if (left) continue;
            EXPECT_EQ(readFile(listed), readFile(pack.path(rel.toUtf8().constData()))) << rel.toStdString();
            // Two empty reads would compare equal above, so the content must also be shown to be
            // there.
            EXPECT_FALSE(readFile(listed).isEmpty()) << rel.toStdString();
        }
    }
}

// In the second import the add-on folder is both source and destination. Each file would be copied
// onto itself, and opening the destination for writing before reading the source would empty it.
TEST(AddonImport, ReimportingTheInstalledDescriptorKeepsEveryFile) {
    QTemporaryDir home;
    const QString A = home.path() + QStringLiteral("/Addons/");
    Package pack;
    ASSERT_EQ(addons::ImportAddonPackage(pack.descriptor, A).outcome, ImportOutcome::Imported);
    const QByteArray descriptor = readFile(A + "pack.praddon");
    const addons::SImportResult again = addons::ImportAddonPackage(A + "pack.praddon", A);
    EXPECT_EQ(again.outcome, ImportOutcome::Imported);
    EXPECT_TRUE(again.leftOut.isEmpty());
    EXPECT_EQ(readFile(A + "pack.praddon"), descriptor);
    EXPECT_EQ(readFile(A + "xml/ops.xml"), readFile(pack.path("xml/ops.xml")));
    EXPECT_EQ(QFileInfo(A + "textures/nat_fog01.dat").size(), 4096);
}

// ---- installed add-ons: start-up steps and removal ----

namespace {

// Creates the parent folder if needed. mkfifo fails when the name is taken, so the path must be
// free.
void makeFifo(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

}  // namespace

// Files placed in the add-on folder by hand: pipes in place of file lists
// and of checked files, and a file list whose "Amount" is two billion. The
// start-up steps neither block nor walk two billion entries.
TEST(InstalledAddons, StartUpStepsNeverBlockOrLoopOnHandPlacedFiles) {
    QTemporaryDir home;
    const QString A = home.path() + QStringLiteral("/Addons/");
    Package good, piped({{"name", "Piped"}}), huge({{"name", "Huge"}});
    ASSERT_EQ(addons::ImportAddonPackage(good.descriptor, A).outcome, ImportOutcome::Imported);
    // Installed under other names: "b" with a pipe as its file list, "c"
    // with two billion entries of which the first is a changed file.
    QFile::copy(A + "pack.praddon", A + "b.praddon");
    makeFifo(A + "b.ini");
    QFile::copy(A + "pack.praddon", A + "c.praddon");
    // The pipe measures 0 against the listed 4096, which makes "c" a changed add-on. The second
    // name has index 1999999999, the last one valid for this Amount, so a reader that stops early
    // or caps the count would miss it.
    writeFile(A + "c.ini", "[General]\nAmount=2000000000\nname0=" + (A + "textures/nat_pipe.dat").toUtf8() +
                               "\nsize0=4096\nchecksize0=true\nname1999999999=" + (A + "textures/kept.dat").toUtf8() +
                               "\n");
    makeFifo(A + "textures/nat_pipe.dat");
    writeFile(A + "textures/kept.dat", "x");
    // No file list names this texture, so it is the one that the clean-up must delete.
    writeFile(A + "textures/unclaimed.dat", "y");

    addons::RemoveUnusedAddonFiles(A);
    EXPECT_FALSE(QFileInfo::exists(A + "textures/unclaimed.dat"));
    EXPECT_TRUE(QFileInfo::exists(A + "textures/kept.dat"));  // named by c's last entry
    EXPECT_TRUE(QFileInfo::exists(A + "textures/nat_fog01.dat"));

    SAddonInfo table[addons::kMaxAddons];
    // All three descriptors are copies with the same name, so the entries can be told apart only
    // by position, in file name order: b, c, pack.
    addons::LoadInstalledAddons(A, table);
    EXPECT_EQ(table[0].name, QStringLiteral("Test Pack"));  // b.praddon: its list is a pipe
    // An unreadable list leaves the add-on inactive but with state 0, unlike a failed size check,
    // which gives state 2.
    EXPECT_FALSE(table[0].active);
    EXPECT_EQ(table[0].state, 0);
    EXPECT_FALSE(table[1].active);  // c.praddon: the pipe reads as size 0
    EXPECT_EQ(table[1].state, 2);
    EXPECT_TRUE(table[2].active);  // pack.praddon as imported
    EXPECT_EQ(table[2].state, 0);
}

TEST(InstalledAddons, RemovalDeletesOnlyMarkedFilesInsideTheFolder) {
    QTemporaryDir home, outside;
    const QString A = home.path() + QStringLiteral("/Addons/");
    Package pack;
    ASSERT_EQ(addons::ImportAddonPackage(pack.descriptor, A).outcome, ImportOutcome::Imported);
    const QString precious = outside.path() + QStringLiteral("/precious.txt");
    writeFile(precious, "mine\n");
    {
        QSettings list(A + QStringLiteral("pack.ini"), QSettings::IniFormat);
        // Raised so that the indexes 1500000000 and 1600000000 count as valid entries. With the
        // original 5 they would be ignored for their index, and the test would say nothing about
        // their paths.
        list.setValue(QStringLiteral("Amount"), 2000000000);
        list.setValue(QStringLiteral("name1500000000"), precious);
        list.setValue(QStringLiteral("remove1500000000"), true);
        // This path begins with the add-on folder's own text and leaves it by "..", so comparing
        // the start of the string would not catch it. It names escape.txt in the parent folder.
        list.setValue(QStringLiteral("name1600000000"), A + QStringLiteral("../escape.txt"));
        list.setValue(QStringLiteral("remove1600000000"), true);
    }
    writeFile(home.path() + QStringLiteral("/escape.txt"), "mine too\n");
    // Neither an unknown descriptor nor a name with a parent step may remove anything; the
    // successful call after them depends on the add-on still being whole.
    EXPECT_FALSE(addons::RemoveAddonFiles(A, QStringLiteral("other.praddon")));
    EXPECT_FALSE(addons::RemoveAddonFiles(A, QStringLiteral("../pack.praddon")));
    EXPECT_TRUE(addons::RemoveAddonFiles(A, QStringLiteral("pack.praddon")));
    EXPECT_FALSE(QFileInfo::exists(A + "pack.praddon"));
    EXPECT_FALSE(QFileInfo::exists(A + "xml/ops.xml"));
    EXPECT_FALSE(QFileInfo::exists(A + "pack.ini"));
    EXPECT_TRUE(QFileInfo::exists(A + "settings/TestPack_a.ini"));  // the next start's to delete
    // Both outside files were listed, in range and marked for removal, so their survival is down
    // to the check of where they lie.
    EXPECT_EQ(readFile(precious), QByteArray("mine\n"));
    EXPECT_EQ(readFile(home.path() + QStringLiteral("/escape.txt")), QByteArray("mine too\n"));
}

}  // namespace addon_import_test
